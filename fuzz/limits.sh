# What every fuzz target must stay within, for the long runs (fuzz/run.sh) and the replay of
# seeds and reproducers (fuzz/replay.sh, CTest) alike: an input that takes more than a
# second, or one allocation beyond the 64 MiB that one picture may hold while it is decoded
# (libFuzzer counts a block of exactly 64 MiB as beyond a limit of 64), fails as a crash
# does. Sourced by both scripts.
fuzz_limits=(-timeout=1 -malloc_limit_mb=65 -rss_limit_mb=2048)
