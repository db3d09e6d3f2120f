#! exit 2
#! stderr later_services_not_yet.ws:3: press: not available yet
press Fire1
