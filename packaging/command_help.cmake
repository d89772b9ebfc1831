# Run as "cmake -DPROGRAM=... -DCOMMANDS=a,b c -DOUTPUT=... -P command_help.cmake":
# writes a help2man include file with a COMMANDS section that holds, for each
# command, what "PROGRAM COMMAND --help" prints, up to the exit statuses that
# the program's own --help already gives. So the man page tells each
# command's options from the same text as the program itself.
set(text "[COMMANDS]\n")
string(REPLACE "," ";" COMMANDS "${COMMANDS}")
foreach(command IN LISTS COMMANDS)
    # "ports bind" is two words on the command line.
    separate_arguments(words UNIX_COMMAND "${command}")
    execute_process(COMMAND ${PROGRAM} ${words} --help
        OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${command} --help ended with ${status}")
    endif()
    string(FIND "${help}" "\nExit status:" statusAt)
    if(statusAt GREATER -1)
        string(SUBSTRING "${help}" 0 ${statusAt} help)
    endif()
    # Verbatim for troff: backslashes escaped, no line taken for a request.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND text ".SS ${command}\n.nf\n${help}\n.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
