# Shortcuts for ./dev, which does the work.
.PHONY: all build test asan bench fuzz run deps test32
all: build
build deps test asan bench run test32:
	./dev $@
fuzz:
	./dev fuzz $(SECONDS)
