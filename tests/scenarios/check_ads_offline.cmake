# Offline, the game screen shows the offline banner, and no network ad could load.
file(READ ${OUT_DIR}/hud.json hud)
string(JSON reachable GET "${hud}" ads reachable)
string(JSON offline GET "${hud}" ads offlineBanner shown)
string(JSON banner GET "${hud}" ads banner shown)
string(JSON active GET "${hud}" ui active)
string(JSON video GET "${hud}" ads rewardedVideo state)
if(reachable OR NOT offline OR banner OR NOT active STREQUAL "Game" OR NOT video STREQUAL "failed")
  message(FATAL_ERROR "offline, the game screen should show the offline banner: reachable ${reachable}, "
                      "offline banner ${offline}, network banner ${banner}, on ${active}, video ${video}")
endif()
if(NOT EXISTS ${OUT_DIR}/hud_offline.png)
  message(FATAL_ERROR "hud_offline.png missing")
endif()
