# Shortcuts for the scripts under scripts/.
.PHONY: run test build bench deps
run:
	bash scripts/run.sh
test:
	bash scripts/test.sh
build:
	bash scripts/install-deps.sh && bash scripts/build.sh build
bench: build
	for b in build/bench/*_bench; do "$$b"; done
deps:
	bash scripts/install-deps.sh
