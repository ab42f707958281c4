target_sources(vardelo_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ArtLibrary.cpp ${CMAKE_CURRENT_LIST_DIR}/ArtLibrary.h)
