# Test stand-in for the toolset's prolog.
