# shellcheck shell=bash disable=SC2034  # the lists are read by scripts/install-deps
# The one list of Debian packages the project needs. Sourced by scripts/install-deps.
# Add to these lists; do not install packages anywhere else.

# Needed to build and run the program.
BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libjsoncpp-dev libre-dev libsodium-dev libsecret-1-dev libelf-dev libzxing-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
  dbus gnome-keyring
)

# Needed only by the test command: references, sanitizers, a real X server and its tools.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  oathtool liboath-dev qrencode libfaketime
  dbus-x11 xvfb xauth xdotool xclip openbox x11-utils imagemagick
  unrtf binutils libx11-dev
  shellcheck clang-format
  weston qt6-wayland xwayland
  # Qt's SVG reader: the tests show that a scan never hands an SVG picture to it.
  libqt6svg6
  at-spi2-core python3-pyatspi
  python3-dbus python3-gi
  # A real tray host for the tray's end-to-end test: xfce4-panel's status tray.
  xfce4-panel
)

# Needed to build the Debian package (scripts/package) and to check it: dpkg-shlibdeps computes
# its dependencies from the linked libraries; lintian, desktop-file-validate and appstreamcli
# check what it holds.
PACKAGE_PACKAGES=(
  dpkg-dev file lintian desktop-file-utils appstream
)
