#!/usr/bin/env bash
# Runs tools/check-layers.sh on a small fake tree that carries the repository's own table (its
# known rows taken out): the clean tree must pass, and each case below plants one include or one
# link across a layer, which the check must report where it is. Then the known rows: each
# excuses exactly its include or link, and one that excuses nothing fails.
#
# Usage: check_layers_test.sh REPOSITORY_ROOT
set -euo pipefail

checker="$1/tools/check-layers.sh"
source "$(dirname "$0")/fake_tree.sh"
links="$work/link_list.txt"
mkdir -p "$tree/tools"
grep -v '^known ' "$1/tools/layers.txt" >"$tree/tools/layers.txt"

# The clean tree: every folder including what its row allows, includes that are no business of
# the table, and includes only in comments; what a build folder, a hidden folder and
# node_modules hold is not read.
put platform/kernel.h '#pragma once\n#include "platform/handle.h"\n#include <cstdint>'
put contracts/update_status.h '#pragma once\n#include "platform/results.h"'
put codewick/engine/link.cpp '#include "codewick/engine/link.h"
#include "codewick/shell/codewick_program.h"
#include "contracts/device_facts.h"
#include "platform/serial.h"
#include "resource.h"
#include <vector>
// #include "sim/kernel/scheduler.h" would reach the backend.
/* Nor this one:
#include "desktop/desktop_program.h"
*/
const char* const kText = "#include \\"sim/x.h\\" /* in a text";
#include "codewick/engine/packet.h"'
put pressling/pressling_program.cpp '#include "pressling/pressling_program.h"\n#include "platform/kernel.h"'
put infoquery/info_query.cpp '#include "infoquery/info_query_program.h"\n#include "contracts/device_facts.h"'
put lock/lock_run.cpp '#include "lock/lock_program.h"\n#include "contracts/update_screen_layout.h"'
put desktop/desktop_app.cpp '#include "desktop/desktop_program.h"\n#include "contracts/update_status.h"'
put host/text/utf.cpp '#include "host/text/utf.h"\n#include "host/result.h"'
put sim/hw/engine/scan_engine.cpp '#include "sim/hw/serial/serial_line.h"\n#include "platform/serial.h"\n#include "host/text/hex.h"'
put kit/kit_programs.cpp '#include "codewick/shell/codewick_program.h"
#include "pressling/pressling_program.h"
#include "infoquery/info_query_program.h"
#include "lock/lock_program.h"
#include "desktop/desktop_program.h"
#include "sim/machines/simulation.h"
#include "contracts/update_status.h"
#include "platform/system.h"'
put simulator/main.cpp '#include "kit/kit_simulation.h"\n#include "sim/kernel/scheduler.h"\n#include "simulator/demo.h"'
put win32/codewick_main.cpp '#include "codewick/shell/codewick_program.h"\n#include "platform/system.h"'
put tools/rc/res_reader.cpp '#include "tools/rc/res_reader.h"'
put tools/codewick_art/make_codewick_art.cpp '#include "codewick/resources/codewick_art.h"\n#include "tools/rc/bmp_writer.h"'
put tests/sim/scheduler_test.cpp '#include "codewick/engine/packet.h"\n#include "kit/kit_simulation.h"\n#include "simulator/demo.h"'
put bench/scan_bench.cpp '#include "codewick/shell/codewick_app.h"\n#include "kit/kit_simulation.h"'
put fuzz/decode_packets_fuzz.cpp '#include "codewick/engine/packet.h"\n#include "sim/hw/engine/scan_engine.h"'
put build/platform/generated.cpp '#include "sim/kernel/scheduler.h"'
put .hidden/platform.cpp '#include "sim/kernel/scheduler.h"'
put tests/browser/node_modules/platform/x.cpp '#include "sim/kernel/scheduler.h"'
cat >"$links" <<'EOF'
sim/machines talvik_sim_machines sim/kernel talvik_sim_kernel
sim/machines talvik_sim_machines platform talvik_platform
codewick/shell codewick_windows contracts talvik_contracts
kit talvik_kit codewick/shell codewick_windows
kit talvik_kit sim/machines talvik_sim_machines
simulator talvik_simulator kit talvik_kit
win32 talvik_win32_codewick codewick/shell codewick_shell
tests/sim/ui/sample talvik_ui_sample_resources platform talvik_platform
EOF

if ! output=$("$checker" "$tree" "$links" 2>&1); then
    fail "the clean tree was refused:"$'\n'"$output"
elif [[ $output != "the layers hold: 17 sources, 36 includes, 8 links checked" ]]; then
    fail "unexpected summary for the clean tree: $output"
fi

# One include a case: the file to add, the line the check must name, and the file's text. Most
# put the include on line 2, after an allowed one.
cases=(
    # The simulated world knows no program, no kit, no simulator, no agreement between programs.
    "sim/hw/engine/engine_packets.h|2|#pragma once\\n#include \"codewick/engine/packet.h\""
    "sim/machines/a.cpp|2|#include \"sim/machines/machine.h\"\\n#include \"kit/kit_simulation.h\""
    "sim/ui/a.cpp|2|#include \"sim/ui/window.h\"\\n#include \"simulator/demo.h\""
    "sim/hw/devices/a.cpp|2|#include \"platform/storage.h\"\\n#include \"contracts/device_facts.h\""
    "sim/kernel/a.cpp|2|#include \"sim/kernel/timer.h\"\\n#include \"tests/support/program_runner.h\""
    "sim/link/a.cpp|2|#include <vector>\\n#include <codewick/engine/packet.h>"
    # A program reaches neither the backend nor another program nor the kit or the simulator.
    "codewick/engine/a.cpp|2|#include \"platform/serial.h\"\\n#include \"sim/kernel/scheduler.h\""
    "codewick/shell/a.cpp|2|#include \"codewick/shell/a.h\"\\n#  include   \"desktop/desktop_program.h\""
    "lock/a.cpp|2|#include \"lock/a.h\"\\n#include \"desktop/update_status.h\""
    "desktop/a.cpp|2|#include \"desktop/a.h\"\\n#include \"infoquery/info_query_program.h\""
    "pressling/a.cpp|2|#include \"pressling/a.h\"\\n#include \"kit/kit_programs.h\""
    "infoquery/a.cpp|2|#include \"infoquery/a.h\"\\n#include \"simulator/demo.h\""
    "lock/a.cpp|2|#include \"lock/a.h\"\\n#include \"host/text/utf.h\""
    # The host side's support stands on nothing of the tree.
    "host/a.cpp|2|#include \"host/result.h\"\\n#include \"platform/results.h\""
    # The agreements and the interfaces stand on nothing above them.
    "contracts/a.h|2|#include \"platform/results.h\"\\n#include \"codewick/engine/packet.h\""
    "contracts/a.h|2|#include \"platform/results.h\"\\n#include \"sim/kernel/timer.h\""
    "platform/a.h|2|#include \"platform/handle.h\"\\n#include \"contracts/update_status.h\""
    "platform/a.h|2|#include \"platform/handle.h\"\\n#include \"sim/kernel/timer.h\""
    # The kit is below the simulator and the tests.
    "kit/a.cpp|2|#include \"kit/a.h\"\\n#include \"simulator/demo.h\""
    "kit/a.cpp|2|#include \"kit/a.h\"\\n#include \"tests/support/program_runner.h\""
    # The simulator reaches the programs only through the kit.
    "simulator/a.cpp|2|#include \"kit/kit_programs.h\"\\n#include \"codewick/shell/codewick_program.h\""
    "simulator/web/a.cpp|2|#include \"simulator/web/a.h\"\\n#include \"tests/support/program_runner.h\""
    # The Win32 backend reaches a program by its entry only, and never the simulated world.
    "win32/a.cpp|2|#include \"codewick/shell/codewick_program.h\"\\n#include \"codewick/engine/packet.h\""
    "win32/a.cpp|2|#include \"platform/serial.h\"\\n#include \"sim/hw/serial/serial_line.h\""
    # The tools are their own; an artwork generator reaches its own program's resources only.
    "tools/rc/a.cpp|2|#include \"tools/rc/a.h\"\\n#include \"codewick/resources/resource.h\""
    "tools/codewick_art/a.cpp|2|#include \"codewick/resources/codewick_art.h\"\\n#include \"lock/resources/lock_art.h\""
    # An include after a block comment over several lines.
    "sim/fs/a.cpp|4|/* one\\n   two\\n */\\n#include \"codewick/engine/packet.h\""
    # A source in a folder no row covers.
    "scratch/a.cpp|1|int x;"
)
expect_reported "${cases[@]}" -- "$checker" "$tree" "$links"

# One link a case: no library of sim/ links a program's, the kit's or the simulator's; a
# program's library links no backend; the simulator reaches programs' libraries through the
# kit; an agreement links no program; a library needs a row too.
link_cases=(
    "sim/hw/engine talvik_sim_engine codewick/engine codewick_engine"
    "sim/machines talvik_sim_machines kit talvik_kit"
    "sim/ui talvik_sim_ui simulator talvik_simulator"
    "codewick/shell codewick_shell sim/machines talvik_sim_machines"
    "lock talvik_lock desktop talvik_desktop"
    "simulator talvik_simulator codewick/shell codewick_windows"
    "contracts talvik_contracts desktop talvik_desktop"
    "win32 talvik_win32 sim/kernel talvik_sim_kernel"
    "scratch talvik_scratch platform talvik_platform"
)
for link in "${link_cases[@]}"; do
    cp "$links" "$work/planted.txt"
    echo "$link" >>"$work/planted.txt"
    read -r from library _ <<<"$link"
    status=0
    output=$("$checker" "$tree" "$work/planted.txt" 2>&1) || status=$?
    if [[ $status -ne 1 ]]; then
        fail "link $link: status $status, expected 1"
    elif ! grep -qF "$from/CMakeLists.txt: library $library " <<<"$output"; then
        fail "link $link: not reported:"$'\n'"$output"
    fi
done

# runs EXPECTED_STATUS EXPECTED_TEXT DESCRIPTION [LINK_LIST]: runs the check on the tree as it is
# and wants that status and a line holding that text.
runs() {
    local status=0 output
    output=$("$checker" "$tree" ${4:+"$4"} 2>&1) || status=$?
    if [[ $status -ne $1 ]]; then
        fail "$3: status $status, expected $1:"$'\n'"$output"
    elif ! grep -qF "$2" <<<"$output"; then
        fail "$3: no line holds \"$2\":"$'\n'"$output"
    fi
}

# A known row excuses exactly its file's include of its header, and its link.
cp "$tree/tools/layers.txt" "$work/layers.txt"
planted="#pragma once\\n#include \"codewick/engine/packet.h\""
printf 'known include sim/hw/engine/engine_packets.h codewick/engine/packet.h\n' \
    >>"$tree/tools/layers.txt"
printf 'known link talvik_sim_engine codewick_engine\n' >>"$tree/tools/layers.txt"
cp "$links" "$work/planted.txt"
echo "sim/hw/engine talvik_sim_engine codewick/engine codewick_engine" >>"$work/planted.txt"
put sim/hw/engine/engine_packets.h "$planted"
runs 0 "(2 known exceptions)" "the known include and link" "$work/planted.txt"
put sim/hw/engine/engine_packets.h "#pragma once\\n#include \"codewick/engine/opcodes.h\""
runs 1 "sim/hw/engine/engine_packets.h:2: includes codewick/engine/opcodes.h" \
    "another header than the known row's" "$work/planted.txt"
put sim/hw/engine/engine_packets.h "$planted"
put sim/hw/engine/engine_packet_queue.h "$planted"
runs 1 "sim/hw/engine/engine_packet_queue.h:2: includes codewick/engine/packet.h" \
    "another file than the known row's" "$work/planted.txt"
rm "$tree/sim/hw/engine/engine_packet_queue.h"
cp "$links" "$work/other.txt"
echo "sim/hw/engine talvik_sim_engine codewick/shell codewick_shell" >>"$work/other.txt"
echo "sim/hw/engine talvik_sim_engine codewick/engine codewick_engine" >>"$work/other.txt"
runs 1 "library talvik_sim_engine links codewick_shell" "another link than the known row's" \
    "$work/other.txt"

# A known row that excuses nothing fails, so it goes when what it excused goes; a known link is
# judged only where the links are read.
runs 1 "known link talvik_sim_engine codewick_engine excuses nothing" "a stale known link" \
    "$links"
runs 0 "(1 known exceptions)" "a known link without the link list"
rm "$tree/sim/hw/engine/engine_packets.h"
runs 1 "known include sim/hw/engine/engine_packets.h codewick/engine/packet.h excuses nothing" \
    "a stale known include"
cp "$work/layers.txt" "$tree/tools/layers.txt"

# A row the check cannot read, a tree without a table and a missing link list are refused.
printf 'sim sim/ platform/\n' >>"$tree/tools/layers.txt"
runs 1 "tools/layers.txt:" "a row whose folder has no /"
cp "$work/layers.txt" "$tree/tools/layers.txt"
status=0
"$checker" "$work/nowhere" >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a root without tools/layers.txt: status $status, expected 2"
status=0
"$checker" "$tree" "$work/no_links.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a missing link list: status $status, expected 2"

finish "check-layers: the clean tree passes, every planted include and link is reported and" \
    "each known row excuses exactly its own"
