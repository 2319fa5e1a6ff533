# Debian packages of the install components, made by CPack:
#   druv           the druv component: druv, druv-check, their man pages
#   druv-demo      the standins and demo components (depends on druv)
#   druv-examples  the examples component (depends on druv-demo; its galfit
#                  and flowdata make it architecture-dependent)
# debian_layout.cmake lays out each package's files as Debian wants them
# before CPack packs them.
#   cmake --preset package && cmake --build --preset package
set(DRUV_PACKAGE_MAINTAINER "The DRUV developers <druv-maintainers@example.org>" CACHE STRING
  "The Maintainer of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME druv)
set(CPACK_PACKAGE_VENDOR "The DRUV developers")
set(CPACK_PACKAGE_CONTACT "${DRUV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE druv)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)
# What debian_layout.cmake reads.
set(CPACK_DRUV_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DRUV_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
set(CPACK_DRUV_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_DRUV_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_DRUV_DATAROOTDIR ${CMAKE_INSTALL_DATAROOTDIR})
set(CPACK_DRUV_STRIP ${CMAKE_STRIP})

set(same_version "(= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DRUV_PACKAGE_NAME druv)
set(CPACK_DEBIAN_DRUV_DESCRIPTION "text-mode menu front end for a programmable-logic tool chain
DRUV runs the five programs of a programmable-logic design tool chain (a
logic compiler, an optimizer, a device-map generator, a test vector
generator and a simulator) from one main menu, through the command
interpreter named by COMSPEC. It asks for the input file, settles a clash
with an existing output file, offers each tool's switches in a menu read
from an options list file, runs operating-system commands and pages help
text.

DRUV reads its answers from standard input, a line at a time, and writes
to standard error, so that a person at a terminal or a script can drive it.

druv-check tells, line by line, what DRUV will make of an options list file
and a help file.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME druv-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "druv ${same_version}")
set(CPACK_DEBIAN_DEMO_DESCRIPTION "stand-in tools and a demo workspace for DRUV
A stand-in command interpreter and five stand-in tools, which only say what
they were called with and write a small output file, so that a run can be
followed from DRUV's menu to its output; and a ready workspace (an options
list file, a help file and a small design) with run-demo.sh, which starts
DRUV with the stand-ins on a fresh copy of it.")

set(CPACK_DEBIAN_EXAMPLES_PACKAGE_NAME druv-examples)
set(CPACK_DEBIAN_EXAMPLES_PACKAGE_DEPENDS "druv-demo ${same_version}")
set(CPACK_DEBIAN_EXAMPLES_PACKAGE_RECOMMENDS
  "yosys, berkeley-abc, iverilog, nextpnr-ice40, fpga-icestorm, fpga-icestorm-chipdb")
set(CPACK_DEBIAN_EXAMPLES_DESCRIPTION "DRUV workspace for an open iCE40 and GAL tool flow
A second DRUV workspace, in which the five tool names are shell scripts
around free tools: yosys synthesises Verilog, Berkeley ABC optimises the
netlist, nextpnr places and routes it on an iCE40 HX1K, icestorm writes
and reads back the configuration, and Icarus Verilog runs a testbench
against any step. For the GAL16V8, GAL20V8 and GAL22V10 (and the
ATF16V8B, ATF20V8B and ATF22V10C), galfit, the GAL fitter this package
holds, writes the JEDEC fuse map a device programmer takes, lists its
equations, adds test vectors to it and models it for the testbench and
the proof, and re-fits a bipolar PAL's map into the GAL that replaces it.
The scripts read what yosys and nextpnr write through flowdata, a reader
of their JSON that this package holds too. run.sh starts DRUV on a fresh
copy of the workspace.")

include(CPack)
cpack_add_component_group(druv)
cpack_add_component_group(demo)
cpack_add_component_group(examples)
cpack_add_component(druv GROUP druv)
cpack_add_component(standins GROUP demo)
cpack_add_component(demo GROUP demo)
cpack_add_component(examples GROUP examples)
