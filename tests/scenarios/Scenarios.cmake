# Scenario tests run the real game headless and check what it wrote.
#   jk_scenario(NAME [EXIT code] [STDERR regex] [CHECK file.cmake] ARGS ...)
# CHECK scripts run in CMake script mode with DUMP, OUT_DIR and SCENARIO_DIR set;
# string(JSON) reads the dump.
set(JK_SCENARIO_DIR ${CMAKE_CURRENT_LIST_DIR})
function(jk_scenario name)
  cmake_parse_arguments(S "" "EXIT;STDERR;CHECK" "ARGS" ${ARGN})
  if(NOT DEFINED S_EXIT)
    set(S_EXIT 0)
  endif()
  # ctest starts the costliest tests first; without timings from an earlier run, a scenario
  # costs the seconds it plays, so the long ones do not start last and hold up the whole run.
  set(cost 1)
  list(FIND S_ARGS --seconds at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET S_ARGS ${at} cost)
    # Such a scenario spends nearly all its time drawing frames no check looks at. The plain
    # build draws only its screenshots (the same pictures); the sanitizer build draws every
    # frame, which is where a fault in drawing would show.
    if(NOT JK_SANITIZE)
      list(APPEND S_ARGS --no-render)
    endif()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name})
  add_test(NAME scenario.${name}
           COMMAND ${CMAKE_COMMAND}
             -DGAME=$<TARGET_FILE:junction-keeper> -DOUT_DIR=${out} -DSCENARIO_DIR=${JK_SCENARIO_DIR}
             -DEXPECT_EXIT=${S_EXIT} "-DEXPECT_STDERR=${S_STDERR}" -DCHECK=${S_CHECK}
             "-DARGS=${S_ARGS}"
             -P ${JK_SCENARIO_DIR}/RunScenario.cmake)
  set_tests_properties(scenario.${name} PROPERTIES COST ${cost}
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software")
endfunction()

jk_scenario(placeholder_dump_and_screenshot
  ARGS --headless --scene Placeholder --frames 120 --data-dir @OUT@/data --dump @OUT@/s.json --screenshot @OUT@/s.png --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_placeholder.cmake)
jk_scenario(malformed_script_stops_before_first_frame
  EXIT 2 STDERR "bad.txt:3: "
  ARGS --headless --scene Placeholder --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/bad.txt --dump @OUT@/never.json
  CHECK ${JK_SCENARIO_DIR}/check_no_dump.cmake)
jk_scenario(unknown_set_key_is_an_error
  EXIT 2 STDERR "unknown setting 'Mover._nothing'"
  ARGS --headless --scene Placeholder --data-dir @OUT@/data --set Mover._nothing=1 --dump @OUT@/never.json
  CHECK ${JK_SCENARIO_DIR}/check_no_dump.cmake)
jk_scenario(script_taps_pause_and_set
  ARGS --headless --scene Placeholder --data-dir @OUT@/data --set Mover._speed=0 --script ${JK_SCENARIO_DIR}/taps.txt
       --dump @OUT@/end.json --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_taps.cmake)
jk_scenario(ui_gallery_widgets_by_touch
  ARGS --headless --scene gallery --window 480x854 --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/ui_gallery.txt
       --dump @OUT@/end.json --screenshot @OUT@/gallery.png
  CHECK ${JK_SCENARIO_DIR}/check_ui_gallery.cmake)
jk_scenario(ui_press_refuses_disabled_and_missing_buttons
  EXIT 3 STDERR "ui_gallery_disabled.txt:2: press: no visible, interactable widget named 'DisabledButton'.*ui_gallery_disabled.txt:3: press: no visible, interactable widget named 'NoSuchButton'"
  ARGS --headless --scene gallery --window 480x854 --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/ui_gallery_disabled.txt)
jk_scenario(ui_press_works_any_widget_by_name
  ARGS --headless --scene gallery --window 480x854 --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/ui_gallery_press.txt
  CHECK ${JK_SCENARIO_DIR}/check_ui_gallery_press.cmake)
jk_scenario(same_seed_replays_identically
  ARGS --headless --scene Placeholder --seed 9 --frames 150 --data-dir @OUT@/data --dump @OUT@/a.json --trace @OUT@/a.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_replay.cmake)
# The next scenarios play rounds without ads: no banner over the road's bottom edge, where the
# lesson car is tapped, and no rewarded video to continue a crashed round with.
jk_scenario(first_launch_lesson_then_round_until_crash
  ARGS --headless --seed 23 --seconds 41 --data-dir @OUT@/data --set AdNetwork._fill=Never --set AdController._admobBannerAd=false
       --set GameController._buildType=DebugBuild --set UITutorial._tutorialEnabled=false
       --set UIController._firstUI=Game --script ${JK_SCENARIO_DIR}/first_launch.txt
       --dump @OUT@/end.json --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_first_launch.cmake)
jk_scenario(privacy_gate_adult_reaches_the_menu_and_is_counted
  ARGS --headless --seconds 10.5 --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/privacy_adult.txt
       --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_privacy_adult.cmake)
jk_scenario(privacy_gate_child_is_never_counted
  ARGS --headless --seconds 9.5 --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/privacy_child.txt
       --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_privacy_child.cmake)
jk_scenario(privacy_gate_landscape_layout_is_whole_on_a_portrait_screen
  ARGS --headless --seconds 8.5 --data-dir @OUT@/data --set UIController._deviceOrientationType=Landscape
       --script ${JK_SCENARIO_DIR}/privacy_landscape.txt
  CHECK ${JK_SCENARIO_DIR}/check_privacy_landscape.cmake)
jk_scenario(screens_from_logo_to_exit_question
  ARGS --headless --seed 2 --seconds 48 --data-dir @OUT@/data --set AdNetwork._fill=Never --set AdController._admobBannerAd=false
       --set GameController._buildType=DebugBuild --set UITutorial._tutorialEnabled=false
       --script ${JK_SCENARIO_DIR}/screens.txt --dump @OUT@/end.json --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_screens.cmake)
jk_scenario(mission_finished_in_play_is_claimed
  ARGS --headless --seed 15 --seconds 42 --window 480x854 --data-dir @OUT@/data --set AdNetwork._fill=Never --set AdController._admobBannerAd=false
       --set GameController._buildType=DebugBuild --set UITutorial._tutorialEnabled=false
       --script ${JK_SCENARIO_DIR}/mission_claim.txt --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_mission_claim.cmake)
jk_scenario(shop_coins_from_play_buy_and_equip_a_skin
  ARGS --headless --seed 15 --seconds 57 --window 480x854 --data-dir @OUT@/data --set GameController._buildType=DebugBuild
       --set AdNetwork._fill=Never --set AdController._admobBannerAd=false
       --set UITutorial._tutorialEnabled=false --script ${JK_SCENARIO_DIR}/shop_buy_equip.txt
       --dump @OUT@/end.json --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_shop_buy_equip.cmake)
jk_scenario(tutorial_pages_switched_on_show_before_the_round
  ARGS --headless --seed 4 --seconds 14 --data-dir @OUT@/data --set GameController._buildType=DebugBuild
       --set AdNetwork._fill=Never --set AdController._admobBannerAd=false
       --set UIOptions._uiOptionsType=Image --script ${JK_SCENARIO_DIR}/tutorial_pages.txt
       --dump @OUT@/end.json --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_tutorial_pages.cmake)
# One long frame carries a fast car over a thin zone; contacts must not depend on the frame rate.
# No banner covers the lesson car here either.
foreach(dt 0.0166667 0.1 0.25 0.33)
  jk_scenario(lesson_by_tap_and_swipe_at_frame_time_${dt}
    ARGS --headless --seed 23 --seconds 30 --fixed-dt ${dt} --data-dir @OUT@/data --set GameController._buildType=DebugBuild
         --set AdNetwork._fill=Never --set AdController._admobBannerAd=false
         --set UIController._firstUI=Game --set UITutorial._tutorialEnabled=false
         --script ${JK_SCENARIO_DIR}/lesson_any_rate.txt
         --dump @OUT@/last.json --trace @OUT@/t.jsonl
    CHECK ${JK_SCENARIO_DIR}/check_lesson_any_rate.cmake)
endforeach()
# A data folder that cannot hold the save is said once on stderr; the game still plays.
jk_scenario(data_dir_that_is_a_file_is_reported_and_the_game_runs
  STDERR "the data folder [^\n]*bad.txt is not a folder; playing without saving"
  ARGS --headless --frames 30 --data-dir ${JK_SCENARIO_DIR}/bad.txt --dump @OUT@/end.json)
jk_scenario(data_dir_that_cannot_be_made_is_reported_and_the_game_runs
  STDERR "the data folder [^\n]*bad.txt/data cannot be made; playing without saving"
  ARGS --headless --frames 30 --data-dir ${JK_SCENARIO_DIR}/bad.txt/data --dump @OUT@/end.json)
# No sound card (the sound library given no configuration at all): one line on the terminal,
# and the retries over the next seconds say nothing more.
jk_scenario(no_sound_card_is_one_line
  STDERR "^junction-keeper: no audio device; playing without sound\n$"
  ARGS --frames 300 --no-render --data-dir @OUT@/data)
set_tests_properties(scenario.no_sound_card_is_one_line PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=alsa;ALSA_CONFIG_PATH=/nonexistent;SDL_RENDER_DRIVER=software")
jk_scenario(joystick_scene_follows_a_finger
  ARGS --headless --scene joystick --seconds 1.9 --data-dir @OUT@/data --script ${JK_SCENARIO_DIR}/joystick.txt
       --set JoystickController._joystickType=DPad --dump @OUT@/s.json
  CHECK ${JK_SCENARIO_DIR}/check_joystick.cmake)
jk_scenario(interrupted_round_waits_on_the_pause_screen
  ARGS --headless --seed 23 --seconds 9.5 --data-dir @OUT@/data --set GameController._buildType=DebugBuild
       --set AdNetwork._fill=Never --set AdController._admobBannerAd=false --set UITutorial._tutorialEnabled=false
       --set UIController._firstUI=Game --script ${JK_SCENARIO_DIR}/interrupted_round.txt --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_interrupted_round.cmake)
# Ads: the stand-in network answers every request after half a second; the network is fixed
# online or offline so the machine's own does not matter. The banner sits at the top where
# the lesson car is tapped at the bottom.
set(JK_ADS_ROUND --set GameController._buildType=QABuild --set UIController._firstUI=Game
                 --set UITutorial._tutorialEnabled=false)
jk_scenario(ads_coin_video_from_the_menu_pays_into_the_save
  ARGS --headless --seconds 12.5 --data-dir @OUT@/data --set GameController._buildType=QABuild
       --set Network._reachability=Online --script ${JK_SCENARIO_DIR}/ads_coin_video.txt --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_ads_coin_video.cmake)
jk_scenario(ads_continue_video_watched_the_round_goes_on
  ARGS --headless --seed 23 --seconds 52.5 --data-dir @OUT@/data ${JK_ADS_ROUND} --set Network._reachability=Online
       --set AdController._adPosition=Top --set AdController._displayAdmobBannerAd=true
       --script ${JK_SCENARIO_DIR}/ads_continue_watched.txt --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_ads_continue_watched.cmake)
jk_scenario(ads_continue_video_closed_early_then_an_interstitial
  ARGS --headless --seed 23 --seconds 58 --window 360x640 --data-dir @OUT@/data ${JK_ADS_ROUND}
       --set Network._reachability=Online --set AdController._adPosition=Top
       --set MissionController._lastMissionType=Mission1 --script ${JK_SCENARIO_DIR}/ads_continue_closed_early.txt
       --trace @OUT@/t.jsonl
  CHECK ${JK_SCENARIO_DIR}/check_ads_continue_closed_early.cmake)
jk_scenario(ads_offline_banner_on_the_game_screen
  ARGS --headless --seconds 6.5 --window 360x640 --data-dir @OUT@/data ${JK_ADS_ROUND}
       --set Network._reachability=Offline --script ${JK_SCENARIO_DIR}/ads_offline.txt
  CHECK ${JK_SCENARIO_DIR}/check_ads_offline.cmake)
add_test(NAME scenario.autoplay_crashes_are_on_screen
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:junction-keeper>
           -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/scenarios/autoplay_crashes_are_on_screen
           -P ${JK_SCENARIO_DIR}/CrashesOnScreen.cmake)
set_tests_properties(scenario.autoplay_crashes_are_on_screen PROPERTIES COST 20
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software")
# The developer overlay clear of the HUD, the banner at either edge.
foreach(window 360x640 540x960 1200x1600)
  foreach(banner Bottom Top)
    jk_scenario(debug_overlay_clear_of_the_hud_${window}_banner_${banner}
      ARGS --headless --seed 23 --window ${window} --seconds 7.6 --data-dir @OUT@/data --set GameController._buildType=DebugBuild
           --set UITutorial._tutorialEnabled=false --set UIController._firstUI=Game --set Network._reachability=Offline
           --set AdController._adPosition=${banner} --script ${JK_SCENARIO_DIR}/debug_overlay_clear_of_hud.txt
      CHECK ${JK_SCENARIO_DIR}/check_debug_overlay_clear_of_hud.cmake)
  endforeach()
endforeach()
# The lesson with the banner on, on a tall phone, on a tablet's shape and in a landscape window.
foreach(window 360x780 600x800 1280x720)
  jk_scenario(lesson_car_clear_of_the_hud_${window}
    ARGS --headless --seed 23 --window ${window} --seconds 16 --data-dir @OUT@/data --set GameController._buildType=DebugBuild
         --set UITutorial._tutorialEnabled=false --set UIController._firstUI=Game --set Network._reachability=Offline
         --script ${JK_SCENARIO_DIR}/lesson_clear_of_hud.txt
    CHECK ${JK_SCENARIO_DIR}/check_lesson_clear_of_hud.cmake)
endforeach()
