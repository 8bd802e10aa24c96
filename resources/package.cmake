# The Debian package: "cpack -G DEB" in the build folder gives hushledger_VERSION_ARCH.deb holding
# what "cmake --install" installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hushledger)
set(CPACK_PACKAGE_VENDOR Tarnwicke)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Hushledger developers <hushledger@hushledger.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal encrypted notes database")
set(CPACK_PACKAGE_DESCRIPTION
    "Hushledger keeps passwords and private notes in one database file, always
enciphered with AES-256 under a key made from your password: a tree of folders
and notes with rich-text bodies, account-type fields, reminders and attached
files. Every save keeps the previous version as a backup. The package holds
the application, for desktops and phones, and hushledger-cli, which exports,
imports, searches and reports due reminders from a shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The DEB generator stages the install through DESTDIR, so install.cmake leaves the desktop's
# caches alone: the packages that own them (shared-mime-info, desktop-file-utils, the icon
# cache) refresh them through dpkg triggers when files land in their folders, so the package
# needs no maintainer scripts.

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hushledger.example/")
# Libraries from the binaries (dpkg-shlibdeps, from dpkg-dev); what the desktop needs to open
# .hlx files by a double click is recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
# A Secret Service keeps the FTP password between runs; secret-tool feeds the reminder timer.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring, libsecret-tools")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
