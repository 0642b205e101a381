# A home of its own for each test, so that what Qt and the desktop keep for
# a user (QtProject.conf with the colour dialog's custom colours and the file
# dialog's history, the window manager's log) lands in the build tree and
# never in the home of whoever runs the tests. Included by the build and by
# CTest, which sets the environment of the tests it finds in a test binary.

# Sets `out` to the environment of `test` with its home in a folder of its
# own under `homes`: HOME and the XDG folders that otherwise stand in the
# user's home. The folder is made by whatever first writes there, so the
# folders present name the tests that keep something in a home.
function(stelvane_test_home_environment out homes test)
    # The name without the parameter's description, made a plain file name.
    string(REGEX REPLACE " +#.*" "" folder "${test}")
    string(REGEX REPLACE "[^A-Za-z0-9._-]" "_" folder "${folder}")
    set(home "${homes}/${folder}")
    set(${out}
        "HOME=${home}"
        "XDG_CONFIG_HOME=${home}/.config"
        "XDG_DATA_HOME=${home}/.local/share"
        "XDG_CACHE_HOME=${home}/.cache"
        PARENT_SCOPE)
endfunction()
