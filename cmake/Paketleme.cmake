# Installation and the Debian package (`make package`, CPack DEB).
#
# Installed: both programs in bin, the schema scripts and the update-information file
# under share/teknik-servis, the launcher, hicolor icons, AppStream metainfo, manual
# pages and the Debian copyright and changelog. Dependencies are worked out by
# dpkg-shlibdeps from the linked libraries; only what is loaded at run time without
# being linked (the embedded engine's plugin, Qt's platform plugins) is named here.

include(GNUInstallDirs)
set(TS_PAKET_KAYNAK ${PROJECT_SOURCE_DIR}/packaging)
set(TS_PAKET_ISI ${PROJECT_BINARY_DIR}/packaging)
set(TS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/teknik-servis)

install(TARGETS teknik-servis-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/src/data/schema/main.sql
  ${PROJECT_SOURCE_DIR}/src/data/schema/seed.sql
  ${PROJECT_SOURCE_DIR}/src/data/schema/demo.sql
  ${PROJECT_SOURCE_DIR}/src/data/schema/photo.sql
  DESTINATION ${CMAKE_INSTALL_DATADIR}/teknik-servis/schema)

install(FILES ${TS_PAKET_KAYNAK}/com.vey.TeknikServis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TS_PAKET_KAYNAK}/com.vey.TeknikServis.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(boyut 16 22 24 32 48 64 128 256)
  install(FILES ${TS_PAKET_KAYNAK}/icons/teknik-servis-${boyut}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${boyut}x${boyut}/apps
    RENAME teknik-servis.png)
endforeach()
install(FILES ${TS_PAKET_KAYNAK}/icons/teknik-servis.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog go in compressed, as Debian's policy asks
# (gzip -n: no name or time stamp, so a rebuild gives the same bytes).
file(MAKE_DIRECTORY ${TS_PAKET_ISI})
set(TS_SIKISTIRILANLAR)
foreach(kaynak teknik-servis.1 teknik-servis-db.1 changelog)
  set(hedef ${TS_PAKET_ISI}/${kaynak}.gz)
  if(kaynak STREQUAL "changelog")
    set(hedef ${TS_PAKET_ISI}/changelog.gz) # a native package's name for it
  endif()
  add_custom_command(OUTPUT ${hedef}
    COMMAND gzip -9nc ${TS_PAKET_KAYNAK}/${kaynak} > ${hedef}
    DEPENDS ${TS_PAKET_KAYNAK}/${kaynak} VERBATIM)
  list(APPEND TS_SIKISTIRILANLAR ${hedef})
endforeach()
add_custom_target(paket_dosyalari ALL DEPENDS ${TS_SIKISTIRILANLAR})
install(FILES ${TS_PAKET_ISI}/teknik-servis.1.gz ${TS_PAKET_ISI}/teknik-servis-db.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TS_PAKET_KAYNAK}/copyright ${TS_PAKET_ISI}/changelog.gz DESTINATION ${TS_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teknik-servis)
set(CPACK_PACKAGE_VENDOR VEY)
set(CPACK_PACKAGE_CONTACT "VEY <destek@vey.com.tr>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "technical-service firm's records (Turkish)")
set(CPACK_PACKAGE_DESCRIPTION
  "Teknik Servis keeps a technical-service firm's customers, staff, products,\ninstalled systems, invoices and service calls in a Firebird database, on one\ndesktop (embedded engine) or shared through a Firebird server. Its user\ninterface is in Turkish. The teknik-servis-db tool creates, backs up and\nrestores the database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: the embedded Firebird engine and Qt's window-system plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server, firebird3.0-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package is built and checked by a test of its own (about 15 seconds).
add_test(NAME debian_package COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/paket-denetimi.sh ${PROJECT_BINARY_DIR})
set_tests_properties(debian_package PROPERTIES TIMEOUT 180)
