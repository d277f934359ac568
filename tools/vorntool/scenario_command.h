#pragma once
// The scenario lint of vorntool check: what the level's "rscenar.vra" gets wrong.

#include <string>
#include <vector>

class C_SCENARIO_COVERAGE;
class C_VORN_LEVEL;

// One line per finding, "rscenar.vra:LINE: message", for the script of LEVEL's folder read over
// the level, the game's object list beside it and every language's level texts, then the
// sounds it plays whose files are missing and the videos it shows that the folder lacks. None
// when the level has no script. What the script uses is added to COVERAGE when it is given.
std::vector<std::string> ScenarioFindings(C_VORN_LEVEL& level,
                                          C_SCENARIO_COVERAGE* coverage = nullptr);
