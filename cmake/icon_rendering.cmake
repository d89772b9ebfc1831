# The application icon as PNGs of the sizes asked for, each rendered from the
# SVG at build time, so that none can drift from it or be a bitmap scaled up.
set(KESTRIX_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/kestrix.svg)

# kestrix_render_icon(OUTPUT_LIST FOLDER NAME SIZE...): renders FOLDER/SIZExSIZE/NAME
# for each SIZE and puts the files' paths into OUTPUT_LIST.
function(kestrix_render_icon output_list folder name)
    find_program(KESTRIX_RSVG_CONVERT rsvg-convert REQUIRED)
    set(pngs)
    foreach(size ${ARGN})
        set(size_folder ${folder}/${size}x${size})
        set(png ${size_folder}/${name})
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${size_folder}
            COMMAND ${KESTRIX_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                    ${KESTRIX_ICON_SVG}
            DEPENDS ${KESTRIX_ICON_SVG}
            COMMENT "Rendering the ${size}x${size} icon"
            VERBATIM)
        list(APPEND pngs ${png})
    endforeach()
    set(${output_list} ${pngs} PARENT_SCOPE)
endfunction()
