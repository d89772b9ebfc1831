# The application icon in the hicolor theme: the SVG as drawn, and PNGs of two
# sizes rendered from it at build time, so that they can never drift from it.
set(KESTRIX_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES ${KESTRIX_ICON_SVG} DESTINATION ${KESTRIX_ICON_DIR}/scalable/apps
    RENAME ${KESTRIX_APP_ID}.svg)

set(KESTRIX_ICON_SIZES 48 128)
kestrix_render_icon(KESTRIX_ICON_PNGS ${CMAKE_CURRENT_BINARY_DIR}/icons ${KESTRIX_APP_ID}.png
    ${KESTRIX_ICON_SIZES})
foreach(size ${KESTRIX_ICON_SIZES})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${KESTRIX_APP_ID}.png
        DESTINATION ${KESTRIX_ICON_DIR}/${size}x${size}/apps)
endforeach()
add_custom_target(kestrix_icons ALL DEPENDS ${KESTRIX_ICON_PNGS})
