# The first mission, finished in play, is offered at game over and claimed on its screen.
file(READ ${OUT_DIR}/hud.json hud)
string(JSON current GET "${hud}" missions current)
string(JSON complete GET "${hud}" missions completeDuringGameplay)
if(NOT current STREQUAL "Mission2" OR NOT complete)
  message(FATAL_ERROR "Mission1 should be finished in play: current ${current}, complete ${complete}")
endif()

file(READ ${OUT_DIR}/offer.json offer)
string(JSON stack GET "${offer}" ui stack)
if(NOT stack MATCHES "GameOver.*Confirm")
  message(FATAL_ERROR "no confirmation over the game-over screen: ${stack}")
endif()
string(JSON texts GET "${offer}" ui texts)
if(NOT texts MATCHES "Mission Complete" OR NOT texts MATCHES "mission reward")
  message(FATAL_ERROR "the offer does not read \"Mission Complete\": ${texts}")
endif()

file(READ ${OUT_DIR}/before.json before)
string(JSON active GET "${before}" ui active)
string(JSON unclaimed GET "${before}" missions unclaimed)
string(JSON coinsBefore GET "${before}" save Coin)
if(NOT active STREQUAL "Mission" OR NOT unclaimed)
  message(FATAL_ERROR "Yes should land on the missions screen with the reward waiting: ${active}, ${unclaimed}")
endif()

file(READ ${OUT_DIR}/after.json after)
string(JSON unclaimed GET "${after}" missions unclaimed)
string(JSON claimed GET "${after}" save MissionClaimedCounterArray 0)
string(JSON coinsAfter GET "${after}" save Coin)
string(JSON hideEnabled GET "${after}" ui hideEnabled)
math(EXPR gain "${coinsAfter} - ${coinsBefore}")
if(unclaimed OR NOT claimed EQUAL 1 OR NOT gain EQUAL 5 OR NOT hideEnabled)
  message(FATAL_ERROR "the claim should add Mission1's 5 coins and end: unclaimed ${unclaimed}, claimed ${claimed}, "
                      "coins ${coinsBefore} -> ${coinsAfter}, back action ${hideEnabled}")
endif()

file(READ ${OUT_DIR}/t.jsonl trace)
foreach(line "\"event\":\"mission\",\"change\":\"complete\",\"type\":\"Mission1\""
             "\"event\":\"dialog\",\"kind\":\"MissionComplete\""
             "\"event\":\"analytics\",\"name\":\"UIConfirmMissionYes\""
             "\"event\":\"mission\",\"change\":\"claim\",\"type\":\"Mission1\""
             "\"event\":\"analytics\",\"name\":\"UIMissionClaimed\""
             "\"event\":\"mission\",\"change\":\"claimed\",\"type\":\"Mission1\"")
  if(NOT trace MATCHES "${line}")
    message(FATAL_ERROR "missing from the trace: ${line}")
  endif()
endforeach()
string(REGEX MATCHALL "\"event\":\"mission-coin\"" coins "${trace}")
list(LENGTH coins n)
if(NOT n EQUAL 5)
  message(FATAL_ERROR "a reward of 5 flies 5 coins, got ${n}")
endif()
foreach(shot mission_hud.png mission_offer.png missions_before.png missions_claiming.png missions_after.png)
  if(NOT EXISTS ${OUT_DIR}/${shot})
    message(FATAL_ERROR "${shot} missing")
  endif()
endforeach()
