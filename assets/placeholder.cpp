// resources are added here
