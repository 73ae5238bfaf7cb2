#pragma once
// A group that belongs to one screen and is shown on another while that one is up (the
// game screen's coin counter on the missions and shop screens): it goes to the top of the
// canvas, over everything, and back to its own place and order afterwards.
namespace jk {

class RectTransform;
class Transform;

class LentGroup {
 public:
  // To the end of the canvas the borrowing screen sits on; nothing if already lent.
  void Lend(RectTransform* group, Transform& borrower);
  void GiveBack();

 private:
  RectTransform* _group = nullptr;
  Transform* _home = nullptr;
  int _index = 0;
};

}  // namespace jk
