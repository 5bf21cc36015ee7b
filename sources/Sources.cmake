# Sources of the core: list sources and masters.
set(VARN_SOURCES_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BuiltinSources.h
    ${CMAKE_CURRENT_LIST_DIR}/ExtractAddresses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExtractAddresses.h
    ${CMAKE_CURRENT_LIST_DIR}/HttpReplyReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpReplyReader.h
    ${CMAKE_CURRENT_LIST_DIR}/HttpResponse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpResponse.h
    ${CMAKE_CURRENT_LIST_DIR}/HttpUrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpUrl.h
    ${CMAKE_CURRENT_LIST_DIR}/HttpsSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpsSource.h
    ${CMAKE_CURRENT_LIST_DIR}/LineReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineReader.h
    ${CMAKE_CURRENT_LIST_DIR}/ListSources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListSources.h
    ${CMAKE_CURRENT_LIST_DIR}/ListText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListText.h
    ${CMAKE_CURRENT_LIST_DIR}/MasterHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MasterHost.h
    ${CMAKE_CURRENT_LIST_DIR}/MasterQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MasterQuery.h
    ${CMAKE_CURRENT_LIST_DIR}/MasterReply.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MasterReply.h
<<<<<<< HEAD
    ${CMAKE_CURRENT_LIST_DIR}/QwMasterReply.h
=======
    ${CMAKE_CURRENT_LIST_DIR}/PlainSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlainSource.h
    ${CMAKE_CURRENT_LIST_DIR}/SourceRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SourceRun.h
    ${CMAKE_CURRENT_LIST_DIR}/StreamExchange.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StreamExchange.h
>>>>>>> sources
)
