# Sources of the window: thin widget wrappers.
set(VARN_PLATFORM_QT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DialogUnits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogUnits.h
    ${CMAKE_CURRENT_LIST_DIR}/DisplayText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayText.h
    ${CMAKE_CURRENT_LIST_DIR}/LineDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LineDelegate.h
    ${CMAKE_CURRENT_LIST_DIR}/ListBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListBox.h
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxPresenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxPresenter.h
    ${CMAKE_CURRENT_LIST_DIR}/ProgressCtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgressCtrl.h
    ${CMAKE_CURRENT_LIST_DIR}/Wnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Wnd.h
)
