def pytest_configure(config):
    config.addinivalue_line("markers", "emulator: sets the emulated module's inputs")
