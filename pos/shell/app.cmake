# The front program and its windows.
add_subdirectory(app)
