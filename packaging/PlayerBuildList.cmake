# Writes the build list a player's install gets: the source's data/build.json without the scenes
# named in DROP (development and test scenes). The game loads scenes by their index in this list,
# so the first KEEP_FIRST entries must come through unchanged: a dropped scene among them stops
# the build instead of moving every later scene.
# Usage: cmake -DSOURCE=build.json -DOUTPUT=file "-DDROP=A;B" -DKEEP_FIRST=N -P PlayerBuildList.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE OUTPUT KEEP_FIRST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PlayerBuildList.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${SOURCE}" json)
string(JSON count LENGTH "${json}" scenes)
if(count LESS KEEP_FIRST)
  message(FATAL_ERROR "${SOURCE}: ${count} scenes, the game needs at least ${KEEP_FIRST}")
endif()

math(EXPR last_kept "${KEEP_FIRST} - 1")
# From the end, so the indexes still to be looked at do not move.
set(dropped)
math(EXPR i "${count} - 1")
while(i GREATER_EQUAL 0)
  string(JSON name GET "${json}" scenes ${i} name)
  if(name IN_LIST DROP)
    if(i LESS KEEP_FIRST)
      message(FATAL_ERROR "${SOURCE}: scene ${i} \"${name}\" is a development scene, but the game "
                          "needs scenes 0 to ${last_kept} where they are")
    endif()
    string(JSON json REMOVE "${json}" scenes ${i})
    list(APPEND dropped "${name}")
  endif()
  math(EXPR i "${i} - 1")
endwhile()

foreach(name IN LISTS DROP)
  if(NOT name IN_LIST dropped)
    message(FATAL_ERROR "${SOURCE}: no scene \"${name}\" to leave out (renamed?)")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${json}\n")
