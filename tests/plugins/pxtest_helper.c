/* A library that a test plug-in needs (pxtest_sim built with
   PX_NEEDS_HELPER): the system must find it for the plug-in to load. */
__declspec(dllexport) int __cdecl PxTestHelperValue(void) { return 1; }
