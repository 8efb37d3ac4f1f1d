# Shortcuts for ./dev, which does the work.
.PHONY: all build test asan bench fuzz run deps
all: build
build deps test asan bench run:
	./dev $@
fuzz:
	./dev fuzz $(SECONDS)
