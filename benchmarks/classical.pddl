; Vans carry parcels between towns.
(define (domain haulage)
  (:requirements :strips :typing)
  (:types town van parcel)
  (:predicates (road ?from ?to - town) (parked ?v - van ?t - town)
               (lies ?p - parcel ?t - town) (carries ?v - van ?p - parcel))
  (:action drive
    :parameters (?v - van ?from ?to - town)
    :precondition (and (parked ?v ?from) (road ?from ?to))
    :effect (and (not (parked ?v ?from)) (parked ?v ?to)))
  (:action collect
    :parameters (?p - parcel ?v - van ?t - town)
    :precondition (and (parked ?v ?t) (lies ?p ?t))
    :effect (and (not (lies ?p ?t)) (carries ?v ?p)))
  (:action hand-over
    :parameters (?p - parcel ?v - van ?t - town)
    :precondition (and (parked ?v ?t) (carries ?v ?p))
    :effect (and (not (carries ?v ?p)) (lies ?p ?t))))
