// Where component versions are installed. The embedder sets the path
// (PathService::Override) at start-up, below its user-data directory.
#ifndef COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_PATHS_H_
#define COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_PATHS_H_

namespace component_updater {

enum {
  PATH_START = 10000,
  // The root of every component's install directories.
  DIR_COMPONENT_USER = PATH_START,
  PATH_END
};

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_PATHS_H_
