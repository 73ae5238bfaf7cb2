#pragma once
namespace jk {
// The widget gallery ("--scene gallery"): every UI widget on one portrait canvas.
void RegisterGalleryScene();
// The script verbs press, type, choose and slide, and the dump's "widgets" section.
void RegisterUiScriptCommands();
}  // namespace jk
