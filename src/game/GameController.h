#pragma once
// Game-wide settings and small services: score and coins, the launch counters, pause,
// frame rate, camera shake, vibration, store pages and number formatting.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class GameObject;
struct Sprite;

class GameController : public ComponentOf<GameController> {
 public:
  enum class BuildType : int32_t { DebugBuild = 0, QABuild = 1, PublishBuild = 2 };
  enum class TargetFrameRateType : int32_t { Uncapped = 0, ThirtyFramesPerSecond = 1, SixtyFramesPerSecond = 2 };
  enum class Platform : int32_t { Android, IPhone, WindowsEditor, Other };

  static GameController* Instance() { return _instance; }

  int GamePlayCounter() const { return _gamePlayCounter; }
  int GameOverCounter() const { return _gameOverCounter; }
  void IncrementGamePlayCounter() { ++_gamePlayCounter; }
  void ResetGamePlayCounter() { _gamePlayCounter = 0; }
  void IncrementGameOverCounter() { ++_gameOverCounter; }
  void ResetGameCounters();

  void AddScore(int amount, float duration);
  void SetScore(int amount, float duration);
  void AddCoin(int amount, float duration);
  void RemoveCoin(int amount, float duration);
  void SetCoin(int amount, float duration);

  void PauseGame();
  void ResumeGame();
  void Vibrate();
  void ShakeCamera(float duration, float strength, int vibrato, float randomness);
  bool ShakingCamera() const { return _shakingCamera; }
  // The store page for a review on this device; returns the address it opened (empty when
  // none), so the choice can be checked.
  std::string RateGame();
  std::string RateGame(Platform platform);
  bool CheckInternetAvailability() const;

  // Grouped by thousands with the locale's separator, no decimals.
  static std::string NumberToStringCommaNumber(long long number);
  static std::string NumberToStringCommaNumber(long long number, const std::string& groupSeparator);
  // The separator the current locale gives, or a comma when it gives none.
  static std::string CurrentGroupSeparator();

  // The two store pages from the project's key (its folder name) and the iOS id.
  void UpdateStoreAddresses(const std::string& projectFolderName);
  static std::string AndroidStoreURL(const std::string& projectKey);
  static std::string IOSStoreURL(const std::string& projectKey, int appleID);

  BuildType Build() const { return _buildType; }
  void SetBuild(BuildType b) { _buildType = b; }
  const std::string& AndroidURL() const { return _androidURL; }
  const std::string& IOSURL() const { return _iOSURL; }
  void SetAndroidURL(std::string u) { _androidURL = std::move(u); }
  void SetIOSURL(std::string u) { _iOSURL = std::move(u); }
  const std::string& CurrencyName() const { return _currencyName; }
  Color CurrencyColor() const { return _currencyColor; }
  Color RewardColor() const { return _rewardColor; }
  Color WarningColor() const { return _warningColor; }
  int CurrencyRewardVideoAdRewardAmount() const { return _currencyRewardVideoAdRewardAmount; }

  GameObject* DebugControllerGameObject() const { return _debugControllerGameObject; }
  Sprite* DefaultIconSprite() const { return _defaultIconSprite; }
  void SetDefaultIcon(Sprite* defaultIconSprite) { _defaultIconSprite = defaultIconSprite; }

  // Editor-set.
  GameObject* _debugControllerGameObject = nullptr;
  Sprite* _defaultIconSprite = nullptr;  // the game's icon for dialogs
  TargetFrameRateType _targetFrameRate = TargetFrameRateType::SixtyFramesPerSecond;
  bool _multiTouchEnabled = true;
  std::string _currencyName;
  Color _currencyColor = Color::White();
  int _currencyRewardVideoAdRewardAmount = 20;
  Color _rewardColor = Color::White(), _warningColor = Color::White();
  BuildType _buildType = BuildType::DebugBuild;
  int _appleID = 0;
  std::string _androidURL, _iOSURL;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static inline GameController* _instance = nullptr;
  int _gamePlayCounter = 0;
  int _gameOverCounter = 0;
  bool _shakingCamera = false;
  bool _enabledOnce = false;
};

}  // namespace jk
