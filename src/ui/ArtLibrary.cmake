target_sources(vardelo_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ArtLibrary.cpp ${CMAKE_CURRENT_LIST_DIR}/ArtLibrary.h)
