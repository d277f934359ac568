# vorntool scenario: a level's scenario as JSON; its lint and its coverage of the scenario
# language are part of vorntool check.
list(APPEND VORNTOOL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_command.cpp
     ${CMAKE_CURRENT_LIST_DIR}/scenario_coverage.cpp)
list(APPEND VORNTOOL_DEPENDS vorn_scenario vorn_video)
