# Read by ctest, like TestCosts.cmake, in a build that lists the web build's tests: the longest of
# them start first (seconds on two cores).
set_tests_properties(WebBrowserTest PROPERTIES COST 60)
set_tests_properties(Web/StoreDurability.KillsAtRandomMomentsNeverLoseAFinishedSave PROPERTIES COST 60)
set_tests_properties(Web/LevelsNoviceTest.FinishesTheFirstFiveLevelsEachNoEasierThanTheLast PROPERTIES COST 8)
