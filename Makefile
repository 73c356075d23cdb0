# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
DB    ?= $(HOME)/.local/share/VEY/MirvenTeknik/teknik-servis.fdb

.PHONY: setup configure build run test bench load clean package

setup:
	@bash scripts/setup.sh

configure: setup
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# First use creates the embedded database with its seed and demo data and stores
# the connection settings for it; an existing database or stored settings are kept.
run: build
	@mkdir -p "$(dir $(DB))"
	@test -f "$(DB)" || $(BUILD)/teknik-servis-db create --demo "$(DB)"
	@$(BUILD)/teknik-servis-db configure --keep "$(DB)"
	@bash scripts/start.sh $(BUILD)/teknik-servis

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/bench_data
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_gui
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_export
	@$(BUILD)/bench/bench_servis
	@$(BUILD)/bench/bench_yuk

# Twenty desktops on a private Firebird server for a minute (the server stopped for a few
# seconds on the way), then every row checked against what the clients were told.
LOAD_CLIENTS ?= 20
LOAD_SECONDS ?= 60
load: build
	@$(BUILD)/ts-yuk --istemci $(LOAD_CLIENTS) --sure $(LOAD_SECONDS) --kesinti 4

# The Debian package (build/teknik-servis_<version>_<arch>.deb); how a firm installs it: README.
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD)
