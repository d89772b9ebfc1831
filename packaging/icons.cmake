# The application icon in the hicolor theme: the SVG as drawn, and PNGs of two
# sizes rendered from it at build time, so that they can never drift from it.
find_program(KESTRIX_RSVG_CONVERT rsvg-convert REQUIRED)
set(KESTRIX_ICON_SVG ${KESTRIX_RESOURCES}/kestrix.svg)
set(KESTRIX_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES ${KESTRIX_ICON_SVG} DESTINATION ${KESTRIX_ICON_DIR}/scalable/apps
    RENAME ${KESTRIX_APP_ID}.svg)

set(KESTRIX_ICON_PNGS)
foreach(size 48 128)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size})
    set(png ${folder}/${KESTRIX_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${KESTRIX_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                ${KESTRIX_ICON_SVG}
        DEPENDS ${KESTRIX_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
    list(APPEND KESTRIX_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${KESTRIX_ICON_DIR}/${size}x${size}/apps)
endforeach()
add_custom_target(kestrix_icons ALL DEPENDS ${KESTRIX_ICON_PNGS})
