# flitpost-sim, one library per folder. Each folder may use only the folders listed before it
# (FLITPOST_SIM_LAYERS); CheckLayers.cmake fails the build on an include that points up.
#
#   common    what every folder shares: exit statuses, the program's version, counts and points in words
#   options   the run's options as data, the relay's fault table
#   output    the one rule for every file the simulator writes
#   model     what must be true, from the rules alone: goal messages and the goals they give,
#             goal geometry, expected outlines, view volume, the relay search's rhythm
#   match     the games, the relay and their host folders; what a game shows; forging
#   checks    one interface, one file per check, violations with their own kind
#   run       records, the one runner, the tally and the verdict, the shot planner, check scenarios
#   record    the events file written and read back, replay
#   report    the terminal report and progress line
#   pictures  PNG and GIF pictures of a run (EGL, Linux)
#   window    the live window's launch (the window itself is flitpost-sim-window)
#   explore   many runs: the check scenarios, the random search in processes of their own
#   cli       the command line: parsing, option rules, stop signals
set(FLITPOST_SIM_LAYERS common options output model match checks run record report pictures window explore cli)
# For CheckLayers.cmake's command line, where a semicolon would split the list.
string(REPLACE ";" "," FLITPOST_SIM_LAYER_LIST "${FLITPOST_SIM_LAYERS}")
