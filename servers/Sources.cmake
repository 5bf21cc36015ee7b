# Sources of the core: records, store and lines, and the readers of the
# servers' key/value texts and numbers.
set(VARN_SERVERS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KeyValueReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyValueReader.h
    ${CMAKE_CURRENT_LIST_DIR}/NumberReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberReader.h
    ${CMAKE_CURRENT_LIST_DIR}/QuakeText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuakeText.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerAddress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerAddress.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerId.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerInfo.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerLine.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerList.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerOrder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerOrder.h
    ${CMAKE_CURRENT_LIST_DIR}/ServerPlayer.h
)
