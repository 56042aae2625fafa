# Read by ctest once the test program's tests are listed. ctest starts the tests it expects to take
# longest first, but a fresh build folder has no record of how long they took, so it would start
# them in the order they are listed, and a long one listed late runs alone at the end of a
# parallel run while the other cores have nothing left to do. These are the tests that take more
# than a few seconds, with their seconds in the sanitized build (only the order matters; a build
# folder that has run the tests before goes by its own record). A test renamed or removed here
# is simply no longer started early. A parameterised test's name ends in its parameter, as
# listed by ctest -N.
set_tests_properties(StoreDurability.KillsAtRandomMomentsNeverLoseAFinishedSave PROPERTIES COST 32)
set_tests_properties([=[Faults/PromoFaultTest.FramesNeverWaitTheSetStaysIncompleteAndOnlyTheCacheIsWritten/FeedDrips  # GetParam() = FeedDrips]=] PROPERTIES COST 15)
set_tests_properties([=[Faults/PromoFaultTest.FramesNeverWaitTheSetStaysIncompleteAndOnlyTheCacheIsWritten/NoAnswer  # GetParam() = NoAnswer]=] PROPERTIES COST 15)
set_tests_properties(Soak.EveryLevelStaysSoundAndMemoryStaysFlat PROPERTIES COST 13)
set_tests_properties([=[Faults/PromoFaultTest.FramesNeverWaitTheSetStaysIncompleteAndOnlyTheCacheIsWritten/SlowButWhole  # GetParam() = SlowButWhole]=] PROPERTIES COST 11)
set_tests_properties(LevelsNoviceTest.FinishesTheFirstFiveLevelsEachNoEasierThanTheLast PROPERTIES COST 7)
set_tests_properties(ReplayRunTest.ARideInAWindowReplaysHeadlessToTheBit PROPERTIES COST 6)
set_tests_properties(LevelCheckTest.EveryShippedLevelHasItsThemesScenery PROPERTIES COST 4)
set_tests_properties(LevelCheckTest.TheShippedLevelsPassByName PROPERTIES COST 4)
set_tests_properties(GhostRideTest.ARideWithAGhostIsTheRideWithout PROPERTIES COST 4)
