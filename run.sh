#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts Sifmora.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
# CJK fonts in which "■" and the ideographic space take two columns, so the tables line up.
./tools/install-deps.sh --optional "表格改用系统已有的字体，列可能对不齐" fonts-noto-cjk fonts-wqy-microhei
# Qt's own dialogs (file dialogs, input boxes) in Chinese.
./tools/install-deps.sh --optional "文件对话框和输入框的按钮显示英文" qt6-translations-l10n
# The workbench's 计算器 button starts the desktop's calculator; a small one when there is none.
command -v gnome-calculator kcalc galculator qalculate-gtk mate-calc xcalc >/dev/null 2>&1 ||
  ./tools/install-deps.sh --optional "缩水器的“计算器”按钮打不开计算器" galculator
# Configured once, on the first run: afterwards the build step itself configures again when a
# CMake file changed, so a start with nothing to rebuild spends no time here.
# Unity batches cut the build time to a fraction: most of it is spent parsing Qt headers.
[ -f build/build.ninja ] ||
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
# Only the programs and their folder; test.sh builds the tests and benchmarks.
./tools/build-progress.sh Sifmora update program_files
exec build/bin/Sifmora "$@"
