# Sources of the core: list file reading, connect script and game launch.
set(VARN_LAUNCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ConnectScript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectScript.h
    ${CMAKE_CURRENT_LIST_DIR}/GameCommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameCommandLine.h
    ${CMAKE_CURRENT_LIST_DIR}/GameMod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameMod.h
    ${CMAKE_CURRENT_LIST_DIR}/GameProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameProgram.h
    ${CMAKE_CURRENT_LIST_DIR}/QwCommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QwCommandLine.h
    ${CMAKE_CURRENT_LIST_DIR}/StartFailure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartFailure.h
    ${CMAKE_CURRENT_LIST_DIR}/ListFileReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListFileReader.h
)
