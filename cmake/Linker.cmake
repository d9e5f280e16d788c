# Links with lld where the compiler can use it: every test binary carries the libraries with
# their debug information, and lld links them in a fraction of the system linker's time.
# QUABB_LINKER_OPTIONS is empty where lld is missing, so the system linker still works.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUABB_HAVE_LLD)
set(QUABB_LINKER_OPTIONS)
if(QUABB_HAVE_LLD)
  set(QUABB_LINKER_OPTIONS -fuse-ld=lld)
endif()
