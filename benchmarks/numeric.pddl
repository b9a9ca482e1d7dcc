; Vans carry parcels between towns, and have to refuel on the way.
(define (domain haulage)
  (:requirements :strips :typing :fluents)
  (:types town van parcel)
  (:predicates (road ?from ?to - town) (parked ?v - van ?t - town)
               (lies ?p - parcel ?t - town) (carries ?v - van ?p - parcel))
  (:functions (length ?from ?to - town) (fuel ?v - van) (burnt))
  (:action drive
    :parameters (?v - van ?from ?to - town)
    :precondition (and (parked ?v ?from) (road ?from ?to) (>= (fuel ?v) (length ?from ?to)))
    :effect (and (not (parked ?v ?from)) (parked ?v ?to)
                 (decrease (fuel ?v) (length ?from ?to)) (increase (burnt) (length ?from ?to))))
  (:action refuel
    :parameters (?v - van)
    :precondition (< (fuel ?v) 30)
    :effect (assign (fuel ?v) 30))
  (:action collect
    :parameters (?p - parcel ?v - van ?t - town)
    :precondition (and (parked ?v ?t) (lies ?p ?t))
    :effect (and (not (lies ?p ?t)) (carries ?v ?p)))
  (:action hand-over
    :parameters (?p - parcel ?v - van ?t - town)
    :precondition (and (parked ?v ?t) (carries ?v ?p))
    :effect (and (not (carries ?v ?p)) (lies ?p ?t))))
