# Sources of the core: the probe engine and reply parsing.
set(VARN_PROBE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/InfoResponse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InfoResponse.h
    ${CMAKE_CURRENT_LIST_DIR}/ProbeOutcome.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProbeOutcome.h
    ${CMAKE_CURRENT_LIST_DIR}/ProbeRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProbeRun.h
    ${CMAKE_CURRENT_LIST_DIR}/QueryPace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryPace.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerReply.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerReply.h
)
