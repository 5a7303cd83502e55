# The front's main window, its screens and shared dialogs.
add_subdirectory(app)
