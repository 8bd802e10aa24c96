# Installs what the desktop needs besides the program: the application icon at every size, the
# desktop entry, the shared-mime-info package for .hlx files and the software-centre metainfo.
set(HL_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB HL_ICON_SIZES RELATIVE ${HL_RESOURCES_DIR}/hicolor ${HL_RESOURCES_DIR}/hicolor/*)
foreach(size IN LISTS HL_ICON_SIZES)
    install(FILES ${HL_RESOURCES_DIR}/hicolor/${size}/apps/hushledger.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${HL_RESOURCES_DIR}/hushledger.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HL_RESOURCES_DIR}/mime/hushledger.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${HL_RESOURCES_DIR}/example.hushledger.Hushledger.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Refresh the desktop's caches for a direct install; a staged one (DESTDIR) leaves that to its package.
install(CODE [[
    if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
        find_program(HL_UPDATE_MIME update-mime-database)
        find_program(HL_UPDATE_DESKTOP update-desktop-database)
        find_program(HL_UPDATE_ICONS gtk-update-icon-cache)
        set(data "${CMAKE_INSTALL_PREFIX}/share")
        if(HL_UPDATE_MIME)
            execute_process(COMMAND ${HL_UPDATE_MIME} "${data}/mime" TIMEOUT 60 OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(HL_UPDATE_DESKTOP)
            execute_process(COMMAND ${HL_UPDATE_DESKTOP} "${data}/applications" TIMEOUT 60 OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(HL_UPDATE_ICONS AND EXISTS "${data}/icons/hicolor/index.theme")
            execute_process(COMMAND ${HL_UPDATE_ICONS} -q -t "${data}/icons/hicolor" TIMEOUT 60 OUTPUT_QUIET ERROR_QUIET)
        endif()
    endif()
]])
