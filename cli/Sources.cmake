# The command-line front end.
set(VARN_QUERY_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DetailsOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DetailsOutput.h
    ${CMAKE_CURRENT_LIST_DIR}/QueryArgs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryArgs.h
    ${CMAKE_CURRENT_LIST_DIR}/QueryDetails.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryDetails.h
    ${CMAKE_CURRENT_LIST_DIR}/QueryOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryOutput.h
    ${CMAKE_CURRENT_LIST_DIR}/QueryPlayers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QueryPlayers.h
    ${CMAKE_CURRENT_LIST_DIR}/WaysInJson.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaysInJson.h
    ${CMAKE_CURRENT_LIST_DIR}/varn-query.cpp
)
