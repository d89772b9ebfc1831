# The Debian package, made by "cpack -G DEB" in the build folder (make package).
# dpkg-shlibdeps finds the libraries the programs link, Qt's among them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VENDOR "The Kestrix developers")
set(CPACK_PACKAGE_CONTACT "The Kestrix developers <kestrix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program a paging and alert base unit over a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrix reads the whole programming of a paging and alert base unit (310
transmitter entries and its global settings) over the serial line into one
window, lets the installer edit it, and writes it back record by record.
Table files keep a unit's programming; every load is backed up and every
transfer leaves a trace of the line.
.
The package holds the window (kestrix), the same transfers for scripts
(kestrix-cli), and a device simulator on a pseudo-terminal for training
and testing (kestrix-sim).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
