# Test stand-in for the toolset's prolog: nothing needed here.
