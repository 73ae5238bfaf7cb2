#pragma once
// The main menu's advertisement for another game of ours: fetches the maker's list once a
// run, picks a game the player has not opened yet, downloads its icon and slides it in at
// the chosen edge. A tapped game is stored in the save record and never offered again.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/CrossPromotionData.h"
#include "platform/core/Component.h"
#include "platform/net/HttpClient.h"
#include "platform/tween/Tween.h"

namespace jk {

class GameObject;
class RawImage;
class RectTransform;
class Texture;
class UIRectTransformPunchScaleAnimator;

class UIMarketingController : public ComponentOf<UIMarketingController> {
 public:
  enum class CrossPromotionType : int32_t { Bottom = 0, Left = 1, Right = 2 };

  // An answer or an icon longer than these is dropped as a failure.
  static constexpr size_t kMaxAnswerBytes = 256 * 1024;
  static constexpr size_t kMaxIconBytes = 1024 * 1024;
  static constexpr int kMaxIconSide = 512;

  static UIMarketingController* Instance() { return _instance; }
  static bool ParseType(std::string_view name, CrossPromotionType* out);
  // The store address as the tap opens it: on iOS the store wants "mt=8".
  static std::string StoreAddress(std::string url, bool iOS);

  void SetupCrossPromotionGameData();
  void DisplayCrossPromotion();
  void HideCrossPromotion();
  void CrossPromotionClicked();
  void UpdateCrossPromotionGame() { _updateCrossPromotionGame = true; }
  void SetupAvailablePidList();
  // Takes a parsed answer into the lists (the request routine's work after a good answer).
  void ReadCrossPromotionData(const CrossPromotionData& data);

  bool CrossPromotionGameLoaded() const { return _crossPromotionGameLoaded; }
  bool CrossPromotionDisplayed() const { return _crossPromotionDisplayed; }
  const std::optional<CrossPromotionData>& GetCrossPromotionData() const { return _crossPromotionData; }
  const std::vector<int32_t>& PidList() const { return _pidList; }
  const std::vector<int32_t>& AvailablePidList() const { return _availablePidList; }
  const std::optional<CrossPromotionGameData>& SelectedGame() const { return _selectedCrossPromotionGameData; }
  GameObject* CrossPromotionGameObject() const { return _crossPromotionGameObject; }
  // The list or an icon is still on its way.
  bool Waiting() const { return _listRequest != 0 || _iconRequest != 0; }

  // Editor-set.
  std::map<int32_t, CrossPromotionGameData> _crossPromotionGameDataDictionary;
  CrossPromotionType _crossPromotionType = CrossPromotionType::Bottom;
  GameObject* _crossPromotionBottomGameObject = nullptr;
  GameObject* _crossPromotionLeftGameObject = nullptr;
  GameObject* _crossPromotionRightGameObject = nullptr;
  std::string _crossPromotionServerURL;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int32_t OwnPid() const;
  float HiddenPosition() const;
  float ShownPosition() const;
  void Slide(float to, float seconds);
  void SetupCrossPromotion();
  void StartIconDownload();
  Routine RequestCrossPromotion(HttpClient::RequestId request);
  Routine DownloadIcon(HttpClient::RequestId request, int32_t pid);
  void RegisterDump();

  static inline UIMarketingController* _instance = nullptr;

  std::vector<int32_t> _pidList;
  std::vector<int32_t> _availablePidList;
  std::optional<CrossPromotionGameData> _selectedCrossPromotionGameData;
  std::optional<CrossPromotionData> _crossPromotionData;
  bool _crossPromotionGameLoaded = false;
  bool _updateCrossPromotionGame = true;
  GameObject* _crossPromotionGameObject = nullptr;
  RectTransform* _crossPromotionRectTransform = nullptr;
  RawImage* _crossPromotionIconRawImage = nullptr;
  UIRectTransformPunchScaleAnimator* _uiCrossPromotionRectTransformPunchScaleAnimator = nullptr;
  SequenceHandle _crossPromotionAnimationSequence;
  bool _crossPromotionDisplayed = false;
  bool _displayWhenLoaded = false;  // the menu asked while the icon was still on its way

  // The icon on show belongs to this controller; a copy starts without one.
  struct Icon {
    std::unique_ptr<Texture> texture;
    Icon();
    Icon(const Icon&);
    Icon& operator=(const Icon&) = delete;
    ~Icon();
  };
  Icon _icon;
  HttpClient::RequestId _iconRequest = 0;
  HttpClient::RequestId _listRequest = 0;
};

}  // namespace jk
