// The page's view of the running game.
window['junctionKeeperDump'] = function () {
  if (!runtimeInitialized) return null;
  return JSON.parse(UTF8ToString(Module['_jk_dump_json']()));
};
window['junctionKeeperStorage'] = function () { return Module['jkStorageState'](); };
// The data folder's files (name -> text): now, or as read from the browser's storage at start.
window['junctionKeeperDataFiles'] = function (atStart) { return Module['jkDataFiles'](atStart); };
function jkPoint(text) { return text ? JSON.parse(text) : null; }
// {x, y} in page pixels of the named button's centre, or null.
window['junctionKeeperLocate'] = function (name) {
  if (!runtimeInitialized) return null;
  var n = lengthBytesUTF8(name) + 1, p = _malloc(n);
  stringToUTF8(name, p, n);
  var r = jkPoint(UTF8ToString(Module['_jk_page_point_of_widget'](p)));
  _free(p);
  return r;
};
// {x, y, width, height} in page pixels of the named object's rectangle, or null.
window['junctionKeeperLocateRect'] = function (name) {
  if (!runtimeInitialized) return null;
  var n = lengthBytesUTF8(name) + 1, p = _malloc(n);
  stringToUTF8(name, p, n);
  var r = jkPoint(UTF8ToString(Module['_jk_page_rect_of_object'](p)));
  _free(p);
  return r;
};
// {x, y} in page pixels of a world point, or null.
window['junctionKeeperWorldToPage'] = function (x, y) {
  if (!runtimeInitialized) return null;
  return jkPoint(UTF8ToString(Module['_jk_page_point_of_world'](x, y)));
};
