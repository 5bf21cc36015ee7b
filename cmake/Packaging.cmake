# Install rules and the Debian package (cpack -G DEB, or scripts/package).
include(GNUInstallDirs)

# The date of the release that PROJECT_VERSION names, for the metainfo file
# and the man pages.
set(VARN_RELEASE_DATE 2026-12-22)

set(VARN_METAINFO_EXTRA_BINARIES "")
if(TARGET varn-query)
    set(VARN_METAINFO_EXTRA_BINARIES "    <binary>varn-query</binary>\n")
endif()

set(VARN_DATA_OUT ${CMAKE_BINARY_DIR}/data)
configure_file(ui/desktop/varn.desktop.in ${VARN_DATA_OUT}/${VARN_APP_ID}.desktop @ONLY)
configure_file(ui/desktop/varn.metainfo.xml.in ${VARN_DATA_OUT}/${VARN_APP_ID}.metainfo.xml @ONLY)

# Man pages go in compressed, as Debian keeps them.
set(VARN_MAN_PAGES varn)
if(TARGET varn-query)
    list(APPEND VARN_MAN_PAGES varn-query)
endif()
set(VARN_MAN_GZ)
foreach(page ${VARN_MAN_PAGES})
    configure_file(man/${page}.1.in ${VARN_DATA_OUT}/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${VARN_DATA_OUT}/${page}.1.gz
        COMMAND gzip -n -9 -c ${VARN_DATA_OUT}/${page}.1 > ${VARN_DATA_OUT}/${page}.1.gz
        DEPENDS ${VARN_DATA_OUT}/${page}.1 VERBATIM)
    list(APPEND VARN_MAN_GZ ${VARN_DATA_OUT}/${page}.1.gz)
endforeach()
add_custom_target(varn-man ALL DEPENDS ${VARN_MAN_GZ})

install(TARGETS varn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET varn-query)
    install(TARGETS varn-query RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${VARN_DATA_OUT}/${VARN_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARN_DATA_OUT}/${VARN_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ui/icons/varn.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
    RENAME ${VARN_APP_ID}.png)
install(FILES ui/icons/varn.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${VARN_APP_ID}.svg)
install(FILES ${VARN_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varn RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Varn developers")
set(CPACK_PACKAGE_CONTACT "The Varn developers <varn@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser for Quake servers")
set(CPACK_PACKAGE_DESCRIPTION
    "Varn gathers Quake server addresses from finger and HTTP list services, measures every server with ICMP echo requests and Quake's server-information query, shows the servers that pass your filters ordered by ping, and starts Quake connected to the one you double-click.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps (libqt6gui6 brings the X11 platform
# plugin, libloc1 the country lookup); the Wayland plugins, the location
# database and the flags are read at run time, so they are recommended here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, libloc-database, famfamfam-flag-png")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "quakespasm")
include(CPack)
