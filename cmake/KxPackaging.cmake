# Installation into three Debian packages, made by CPack from the one build (./package):
#   kxremote           the launcher, its desktop entry, icon, AppStream data and settings file
#   kx-support-server  the support server as a systemd service under its own system user
#   kx-demo            the demo order module with its report templates and help documents
# Programs lie in /usr/lib/<package>/ with a link in /usr/bin: each finds its own files next to
# itself, as on its home system.
set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_gen ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Manual pages and the change log go in compressed, without time stamps (reproducible).
function(kx_gzip source target)
  get_filename_component(_dir ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# A relative link in /usr/bin to a program of /usr/lib/<package>.
function(kx_install_bin_link component name target)
  file(MAKE_DIRECTORY ${_gen}/${component}/bin)
  file(CREATE_LINK ../lib/${component}/${target} ${_gen}/${component}/bin/${name} SYMBOLIC)
  install(FILES ${_gen}/${component}/bin/${name} DESTINATION bin COMPONENT ${component})
endfunction()

# Copyright and change log of each package.
function(kx_install_package_docs component)
  kx_gzip(${_pkg}/debian/changelog ${_gen}/${component}/changelog.gz)
  install(FILES ${_pkg}/debian/copyright ${_gen}/${component}/changelog.gz
          DESTINATION share/doc/${component} COMPONENT ${component})
endfunction()

function(kx_install_man component page section)
  kx_gzip(${_pkg}/${component}/${page}.${section} ${_gen}/${component}/${page}.${section}.gz)
  install(FILES ${_gen}/${component}/${page}.${section}.gz DESTINATION share/man/man${section}
          COMPONENT ${component})
endfunction()

# kxremote
install(TARGETS KXRemote RUNTIME DESTINATION lib/kxremote COMPONENT kxremote)
kx_install_bin_link(kxremote kxremote KXRemote)
install(FILES ${_pkg}/kxremote/org.kx.kxremote.desktop DESTINATION share/applications COMPONENT kxremote)
install(FILES ${_pkg}/kxremote/org.kx.kxremote.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT kxremote)
install(FILES ${_pkg}/kxremote/org.kx.kxremote.metainfo.xml DESTINATION share/metainfo COMPONENT kxremote)
install(FILES ${_pkg}/kxremote/KXRemote.ini DESTINATION /etc/xdg/kx COMPONENT kxremote)
kx_install_man(kxremote kxremote 1)
kx_install_package_docs(kxremote)

# kx-support-server
install(TARGETS kx_support_server kx_demo_tool RUNTIME DESTINATION lib/kx-support-server
        COMPONENT kx-support-server)
kx_install_bin_link(kx-support-server kx-support-server kx_support_server)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/make_demo_catalogue.sh DESTINATION lib/kx-support-server
        COMPONENT kx-support-server)
install(FILES ${_pkg}/kx-support-server/kx-support-server.service DESTINATION /lib/systemd/system
        COMPONENT kx-support-server)
install(FILES ${_pkg}/kx-support-server/kx-support-server.conf DESTINATION /etc/kx-support-server
        COMPONENT kx-support-server)
kx_install_man(kx-support-server kx-support-server 8)
kx_install_package_docs(kx-support-server)

# kx-demo
set(_demo_app ${PROJECT_BINARY_DIR}/src/demo_module/app)
install(TARGETS KXDemo RUNTIME DESTINATION lib/kx-demo COMPONENT kx-demo)
install(FILES ${_demo_app}/A19.exe ${_demo_app}/A81.exe DESTINATION lib/kx-demo COMPONENT kx-demo)
install(DIRECTORY ${_demo_app}/DefReport ${_demo_app}/Doc ${_demo_app}/Sign DESTINATION lib/kx-demo
        COMPONENT kx-demo)
install(PROGRAMS ${_pkg}/kx-demo/kx-demo DESTINATION bin COMPONENT kx-demo)
install(FILES ${_pkg}/kx-demo/org.kx.kxdemo.desktop DESTINATION share/applications COMPONENT kx-demo)
install(FILES ${_pkg}/kx-demo/org.kx.kxdemo.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT kx-demo)
install(FILES ${_pkg}/kx-demo/org.kx.kxdemo.metainfo.xml DESTINATION share/metainfo COMPONENT kx-demo)
kx_install_man(kx-demo kx-demo 1)
kx_install_package_docs(kx-demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kx)
set(CPACK_PACKAGE_VENDOR "KX")
set(CPACK_PACKAGE_CONTACT "KX developers <packages@kx.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kxremote kx-support-server kx-demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies come from the libraries the programs link (dpkg-shlibdeps); listed by hand are
# only what is loaded at run time or called as a command.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_KXREMOTE_PACKAGE_NAME kxremote)
set(CPACK_DEBIAN_KXREMOTE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_KXREMOTE_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_KXREMOTE_PACKAGE_RECOMMENDS "pkexec, xdg-utils, fonts-noto-cjk")
set(CPACK_DEBIAN_KXREMOTE_PACKAGE_CONTROL_EXTRA
    ${_pkg}/debian/kxremote/postrm ${_pkg}/debian/kxremote/conffiles)
set(CPACK_COMPONENT_KXREMOTE_DESCRIPTION
    "remote-support launcher\nKXRemote shows one button per remote-support tool. A click downloads the\ntool from the vendor's support server when it is missing, checks the\nvendor's signature of every file and starts it. The support server's\naddress and keys are set in /etc/xdg/kx/KXRemote.ini.")

set(CPACK_DEBIAN_KX-SUPPORT-SERVER_PACKAGE_NAME kx-support-server)
set(CPACK_DEBIAN_KX-SUPPORT-SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_KX-SUPPORT-SERVER_PACKAGE_DEPENDS "adduser, openssl")
set(CPACK_DEBIAN_KX-SUPPORT-SERVER_PACKAGE_CONTROL_EXTRA
    ${_pkg}/debian/kx-support-server/postinst ${_pkg}/debian/kx-support-server/prerm
    ${_pkg}/debian/kx-support-server/postrm ${_pkg}/debian/kx-support-server/conffiles)
set(CPACK_COMPONENT_KX-SUPPORT-SERVER_DESCRIPTION
    "support server for the KXRemote launcher\nServes the remote-support tools and program updates that KXRemote\ndownloads, each file signed with the vendor's key. Runs as the systemd\nservice kx-support-server under its own system user; its address,\ncatalogue folder and signing key are set in\n/etc/kx-support-server/kx-support-server.conf.")

set(CPACK_DEBIAN_KX-DEMO_PACKAGE_NAME kx-demo)
set(CPACK_DEBIAN_KX-DEMO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_KX-DEMO_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_KX-DEMO_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, fonts-noto-cjk, xdg-utils")
set(CPACK_COMPONENT_KX-DEMO_DESCRIPTION
    "demo order module of the KX ERP client framework\nKXDemo is a sales-order module built on the KX framework, on a demo\ndatabase of its own: orders and their items, customers, per-field input\nsettings, and reports to preview, print and export. Each user gets a\ndatabase of their own on first start.")

include(CPack)
